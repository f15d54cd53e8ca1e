// `IdleTask`, deferred work that the idle-task manager runs whenever the
// process is idle, until the task says it is finished. A task is in at most
// one manager's queue and leaves it when destroyed.
#pragma once

class IdleTaskManager;

class IdleTask {
public:
    IdleTask() = default;
    // A queued task is one object in one queue: copies would not be queued.
    IdleTask(const IdleTask&) = delete;
    IdleTask& operator=(const IdleTask&) = delete;
    // Takes the task out of its manager's queue.
    virtual ~IdleTask();

    // One step of the work; non-zero when the task is finished.
    virtual int run() = 0;

    // The manager whose queue holds the task, or null.
    IdleTaskManager* manager = nullptr;
};
