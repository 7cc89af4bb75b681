// Work spread over the cores: every index and item handled once, items written in the order
// they were read, the same results on one thread and on many, errors passed on.

#include "driver/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

// A value that takes some work, longer for some indices than for others, so that pieces
// finish out of order on several threads.
std::uint64_t worked(std::size_t i) {
    std::uint64_t x = i + 1;
    for (std::size_t k = 0; k < 200 + (i * 7919) % 5000; ++k) x = x * 6364136223846793005u + k;
    return x;
}

constexpr int kJobCounts[] = {1, 2, 8};

TEST(Parallel, ForHandlesEveryIndexOnceWithTheSameResultsOnAnyNumberOfThreads) {
    constexpr std::size_t n = 10007;  // not a multiple of the grain
    std::vector<std::uint64_t> expected(n);
    for (std::size_t i = 0; i < n; ++i) expected[i] = worked(i);
    for (const int jobs : kJobCounts) {
        SCOPED_TRACE(testing::Message() << jobs << " jobs");
        driver::Workers workers(jobs);
        EXPECT_EQ(workers.jobs(), jobs);
        std::vector<std::uint64_t> got(n, 0);
        std::vector<std::atomic<int>> calls(n);
        workers.run([&] {
            driver::parallel_for(n, 64, [&](std::size_t begin, std::size_t end) {
                EXPECT_LE(end - begin, 64u);
                for (std::size_t i = begin; i < end; ++i) {
                    got[i] = worked(i);
                    ++calls[i];
                }
            });
        });
        EXPECT_EQ(got, expected);
        for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(calls[i].load(), 1) << "index " << i;
    }
}

struct Item {
    std::size_t number = 0;
    std::uint64_t value = 0;
};

// Runs `count` items through read, work and write on `jobs` threads, with `in_flight` items at
// most between read and write; the items written, in the order written.
std::vector<Item> streamed(int jobs, std::size_t count, std::size_t in_flight) {
    std::vector<std::unique_ptr<Item>> pool;
    std::vector<Item*> free;
    std::mutex free_mutex;  // read and write each run one at a time, but may run at once
    std::atomic<std::size_t> held{0}, most_held{0};
    std::size_t next = 0;
    std::vector<Item> written;
    driver::StreamSteps<Item> steps;
    steps.read = [&]() -> Item* {
        if (next == count) return nullptr;
        Item* item = nullptr;
        {
            const std::lock_guard<std::mutex> lock(free_mutex);
            if (free.empty()) {
                pool.push_back(std::make_unique<Item>());
                free.push_back(pool.back().get());
            }
            item = free.back();
            free.pop_back();
        }
        const std::size_t now = ++held;
        std::size_t most = most_held.load();
        while (now > most && !most_held.compare_exchange_weak(most, now)) {
        }
        item->number = next++;
        item->value = 0;
        return item;
    };
    steps.work = [](Item& item) { item.value = worked(item.number); };
    steps.write = [&](Item& item) {
        written.push_back(item);
        --held;
        const std::lock_guard<std::mutex> lock(free_mutex);
        free.push_back(&item);
    };
    driver::Workers workers(jobs);
    workers.run([&] { driver::ordered_stream(in_flight, steps); });
    EXPECT_LE(most_held.load(), in_flight);
    return written;
}

TEST(Parallel, StreamWritesEveryItemInTheOrderReadWithFewItemsHeld) {
    constexpr std::size_t count = 3001;
    for (const int jobs : kJobCounts) {
        SCOPED_TRACE(testing::Message() << jobs << " jobs");
        const std::vector<Item> written = streamed(jobs, count, 6);
        ASSERT_EQ(written.size(), count);
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_EQ(written[i].number, i);
            ASSERT_EQ(written[i].value, worked(i)) << "item " << i;
        }
    }
    EXPECT_TRUE(streamed(4, 0, 6).empty());
}

TEST(Parallel, LoopsInsideTheWorkOfAStreamGiveTheSameResultsOnAnyNumberOfThreads) {
    // Each item's value is a sum over draws of its own, worked out by a loop inside its work.
    constexpr std::size_t count = 200, draws = 64;
    std::vector<std::uint64_t> expected(count, 0);
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t d = 0; d < draws; ++d) expected[i] += worked(i * draws + d);
    for (const int jobs : kJobCounts) {
        SCOPED_TRACE(testing::Message() << jobs << " jobs");
        std::vector<Item> items(count);
        std::size_t next = 0;
        std::vector<std::uint64_t> written;
        driver::StreamSteps<Item> steps;
        steps.read = [&]() -> Item* {
            if (next == count) return nullptr;
            items[next].number = next;
            return &items[next++];
        };
        steps.work = [](Item& item) {
            std::vector<std::uint64_t> values(draws);
            driver::parallel_for(draws, 4, [&](std::size_t begin, std::size_t end) {
                for (std::size_t d = begin; d < end; ++d)
                    values[d] = worked(item.number * draws + d);
            });
            item.value = 0;
            for (const std::uint64_t v : values) item.value += v;
        };
        steps.write = [&](Item& item) { written.push_back(item.value); };
        driver::Workers workers(jobs);
        workers.run([&] { driver::ordered_stream(8, steps); });
        EXPECT_EQ(written, expected);
    }
}

TEST(Parallel, AnErrorOfAStepEndsTheWorkAndIsPassedOn) {
    for (const int jobs : kJobCounts) {
        SCOPED_TRACE(testing::Message() << jobs << " jobs");
        driver::Workers workers(jobs);
        EXPECT_THROW(workers.run([] {
            driver::parallel_for(1000, 10, [](std::size_t begin, std::size_t) {
                if (begin == 500) throw std::runtime_error("piece 500");
            });
        }),
                     std::runtime_error);
        std::size_t read = 0;
        driver::StreamSteps<Item> steps;
        Item item;
        steps.read = [&]() -> Item* { return read++ < 100 ? &item : nullptr; };
        steps.work = [](Item&) {};
        steps.write = [&](Item&) {
            if (read > 20) throw std::runtime_error("write failed");
        };
        EXPECT_THROW(workers.run([&] { driver::ordered_stream(1, steps); }), std::runtime_error);
        EXPECT_LT(read, 100u);
    }
}

TEST(Parallel, WorkersDefaultToTheCoresThisProcessMayUse) {
    EXPECT_GE(driver::available_cores(), 1);
    EXPECT_EQ(driver::Workers().jobs(), driver::available_cores());
    EXPECT_EQ(driver::Workers(0).jobs(), driver::available_cores());
}

}  // namespace
