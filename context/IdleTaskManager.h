// `IdleTaskManager`, the queue of idle tasks, which it runs when the process
// is idle. There is at most one manager; this program never makes one, so
// tasks that look for it (the graphic picture) queue nothing.
#pragma once

#include "context/IdleTask.h"
#include "foundation/CVList.h"

class IdleTaskManager {
public:
    // Becomes the instance.
    IdleTaskManager();
    IdleTaskManager(const IdleTaskManager&) = delete;
    IdleTaskManager& operator=(const IdleTaskManager&) = delete;
    // Stops being the instance when it is; its tasks are left without a
    // manager (they are not destroyed).
    virtual ~IdleTaskManager();

    // The manager, or null.
    static IdleTaskManager* instance();

    // Moves `task` from its manager's queue to the end of this one.
    virtual void add(IdleTask* task);
    // Takes `task` out of this queue.
    virtual void remove(IdleTask* task);

    // Runs the queue from the last task to the first, taking out every task
    // that answers it is finished; true when the queue is empty afterwards.
    bool runIdleTasks();

    // Not owned.
    const CVList<IdleTask>& tasks() const { return tasks_; }

private:
    CVList<IdleTask> tasks_;
};
