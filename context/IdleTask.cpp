// Idle tasks leaving their queue.
#include "context/IdleTask.h"

#include "context/IdleTaskManager.h"

IdleTask::~IdleTask() {
    if (manager)
        manager->remove(this);
}
