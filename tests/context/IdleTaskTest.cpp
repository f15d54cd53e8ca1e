// Idle tasks and their manager: the single instance, moving between queues,
// the run from last to first, and tasks leaving the queue when destroyed.
#include "context/IdleTask.h"
#include "context/IdleTaskManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Records its runs in a shared log and says it is finished after a given
// number of runs.
class CountingTask : public IdleTask {
public:
    CountingTask(std::string& log, char name, int runsToFinish)
        : log_(log), name_(name), left_(runsToFinish) {}
    int run() override {
        log_ += name_;
        return --left_ <= 0;
    }

private:
    std::string& log_;
    char name_;
    int left_;
};

TEST(IdleTaskManager, ThereIsNoManagerUntilOneIsMade) {
    EXPECT_EQ(IdleTaskManager::instance(), nullptr);
    {
        IdleTaskManager manager;
        EXPECT_EQ(IdleTaskManager::instance(), &manager);
    }
    EXPECT_EQ(IdleTaskManager::instance(), nullptr);
}

TEST(IdleTaskManager, DestroyingAnEarlierManagerKeepsTheLaterOne) {
    auto* first = new IdleTaskManager;
    IdleTaskManager second;
    delete first;
    EXPECT_EQ(IdleTaskManager::instance(), &second);
}

TEST(IdleTaskManager, RunsFromLastToFirstUntilEveryTaskIsFinished) {
    std::string log;
    IdleTaskManager manager;
    CountingTask a(log, 'a', 1), b(log, 'b', 2), c(log, 'c', 1);
    manager.add(&a);
    manager.add(&b);
    manager.add(&c);
    EXPECT_FALSE(manager.runIdleTasks());
    EXPECT_EQ(log, "cba");
    ASSERT_EQ(manager.tasks().count(), 1);
    EXPECT_EQ(manager.tasks()[0], &b);
    EXPECT_EQ(a.manager, nullptr);
    EXPECT_EQ(b.manager, &manager);
    EXPECT_TRUE(manager.runIdleTasks());
    EXPECT_EQ(log, "cbab");
    EXPECT_EQ(b.manager, nullptr);
    EXPECT_TRUE(manager.runIdleTasks());
}

TEST(IdleTaskManager, ATaskAddedToASecondManagerLeavesTheFirst) {
    std::string log;
    IdleTaskManager first;
    IdleTaskManager second;
    CountingTask task(log, 't', 5);
    first.add(&task);
    second.add(&task);
    EXPECT_EQ(first.tasks().count(), 0);
    EXPECT_EQ(second.tasks().count(), 1);
    EXPECT_EQ(task.manager, &second);
    EXPECT_TRUE(first.runIdleTasks());
    EXPECT_EQ(log, "");
    // Taking it out of a queue that does not hold it leaves it where it is.
    first.remove(&task);
    EXPECT_EQ(task.manager, &second);
    // Adding it again to its own manager keeps it once.
    second.add(&task);
    EXPECT_EQ(second.tasks().count(), 1);
}

TEST(IdleTaskManager, ADestroyedTaskLeavesTheQueue) {
    std::string log;
    IdleTaskManager manager;
    CountingTask kept(log, 'k', 5);
    auto* gone = new CountingTask(log, 'g', 5);
    manager.add(&kept);
    manager.add(gone);
    delete gone;
    ASSERT_EQ(manager.tasks().count(), 1);
    EXPECT_FALSE(manager.runIdleTasks());
    EXPECT_EQ(log, "k");
}

TEST(IdleTaskManager, ADestroyedManagerLeavesItsTasksWithout) {
    std::string log;
    CountingTask task(log, 't', 5);
    {
        IdleTaskManager manager;
        manager.add(&task);
    }
    EXPECT_EQ(task.manager, nullptr);
}

// Finishes by destroying itself and the task queued before it.
class SelfDestroyingTask : public IdleTask {
public:
    explicit SelfDestroyingTask(IdleTask* other) : other_(other) {}
    int run() override {
        delete other_;
        delete this;
        return 1;
    }

private:
    IdleTask* other_;
};

TEST(IdleTaskManager, ATaskMayDestroyItselfAndOthersWhileRunning) {
    std::string log;
    IdleTaskManager manager;
    CountingTask first(log, 'f', 5);
    auto* doomed = new CountingTask(log, 'd', 5);
    manager.add(&first);
    manager.add(doomed);
    manager.add(new SelfDestroyingTask(doomed));
    EXPECT_FALSE(manager.runIdleTasks());
    EXPECT_EQ(log, "f");
    ASSERT_EQ(manager.tasks().count(), 1);
    EXPECT_EQ(manager.tasks()[0], &first);
}

} // namespace
