// Threads, critical sections and semaphores: the start handshake, exclusion with re-entry, counts,
// maxima and time-outs.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "Platform/CriticalSection.h"
#include "Platform/Semaphore.h"
#include "Platform/Thread.h"

namespace
{
class Counter : public CThread
{
  public:
    Counter(CCriticalSection& section, long& total, int rounds) : m_section(section), m_total(total), m_rounds(rounds)
    {
    }
    ~Counter() override { Join(); }
    std::thread::id ranOn;

  protected:
    void Run() override
    {
        ranOn = std::this_thread::get_id();
        for (int i = 0; i < m_rounds; ++i)
        {
            CCriticalSectionGuard outer(m_section);
            CCriticalSectionGuard inner(m_section); // the holder enters again without waiting
            const long seen = m_total;
            m_total = seen + 1;
        }
    }

  private:
    CCriticalSection& m_section;
    long& m_total;
    int m_rounds;
};

class Waiter : public CThread
{
  public:
    explicit Waiter(CSemaphore& semaphore) : m_semaphore(semaphore) {}
    ~Waiter() override { Join(); }
    std::atomic<bool> woke{false};

  protected:
    void Run() override { woke = m_semaphore.Wait(); }

  private:
    CSemaphore& m_semaphore;
};
} // namespace

TEST(ThreadTest, runRunsOnAThreadOfItsOwnAndACriticalSectionKeepsOneHolderAtATime)
{
    CCriticalSection section;
    long total = 0;
    constexpr int kRounds = 20000;
    std::vector<std::unique_ptr<Counter>> counters;
    for (int i = 0; i < 4; ++i)
    {
        counters.push_back(std::make_unique<Counter>(section, total, kRounds));
        ASSERT_TRUE(counters.back()->Start());
        EXPECT_TRUE(counters.back()->IsStarted());
        EXPECT_FALSE(counters.back()->Start()) << "a thread starts once";
    }
    for (auto& c : counters)
    {
        c->Join();
        EXPECT_NE(c->ranOn, std::thread::id()) << "Run ran";
        EXPECT_NE(c->ranOn, std::this_thread::get_id()) << "on a thread of its own";
    }
    EXPECT_EQ(total, 4L * kRounds);
    EXPECT_TRUE(section.TryEnter()) << "free again once every holder left";
    section.Leave();
}

TEST(ThreadTest, aSemaphoreCountsUpToItsMaximumAndWaitsTimeOut)
{
    CSemaphore semaphore(5, 2);
    EXPECT_EQ(semaphore.Count(), 2u) << "the start count is cut to the maximum";
    EXPECT_FALSE(semaphore.Signal()) << "past the maximum nothing is added";
    EXPECT_TRUE(semaphore.Wait(0));
    EXPECT_TRUE(semaphore.Wait(0));
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(semaphore.Wait(30)) << "nothing left: the wait times out";
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(30));
    EXPECT_EQ(semaphore.Count(), 0u);
    EXPECT_TRUE(semaphore.Signal(2));
    EXPECT_FALSE(semaphore.Signal(1));
    EXPECT_EQ(semaphore.Count(), 2u);
}

TEST(ThreadTest, aSignalWakesAThreadThatWaitsForever)
{
    CSemaphore semaphore(0, 1);
    Waiter waiter(semaphore);
    ASSERT_TRUE(waiter.Start());
    EXPECT_FALSE(waiter.woke);
    EXPECT_TRUE(semaphore.Signal());
    waiter.Join();
    EXPECT_TRUE(waiter.woke);
    EXPECT_EQ(semaphore.Count(), 0u);
}
