// The idle-task manager and its queue.
#include "context/IdleTaskManager.h"

namespace {
IdleTaskManager* theManager = nullptr;
}

IdleTaskManager::IdleTaskManager() {
    theManager = this;
}

IdleTaskManager::~IdleTaskManager() {
    if (theManager == this)
        theManager = nullptr;
    for (int i = 0; i < tasks_.count(); ++i)
        tasks_[i]->manager = nullptr;
}

IdleTaskManager* IdleTaskManager::instance() {
    return theManager;
}

void IdleTaskManager::add(IdleTask* task) {
    if (task->manager)
        task->manager->remove(task);
    tasks_.append(task);
    task->manager = this;
}

void IdleTaskManager::remove(IdleTask* task) {
    tasks_.remove(task);
    // A task queued elsewhere keeps its manager, so that destroying it still
    // takes it out of that queue.
    if (task->manager == this)
        task->manager = nullptr;
}

bool IdleTaskManager::runIdleTasks() {
    for (int i = tasks_.count() - 1; i >= 0; --i) {
        // A task may have taken others, or itself, out of the queue.
        if (i >= tasks_.count())
            continue;
        IdleTask* task = tasks_[i];
        if (task->run() && tasks_.contains(task))
            remove(task);
    }
    return tasks_.count() == 0;
}
