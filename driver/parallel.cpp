#include "driver/parallel.h"

#include <algorithm>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

#if QUARDO_HAVE_TBB
#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/parallel_pipeline.h>
#include <oneapi/tbb/task_arena.h>

#include <optional>
#endif

namespace driver {
namespace {

// Set while the work of a one-thread Workers runs: the parallel calls inside it are plain
// loops on this thread, with no scheduler between the steps.
thread_local bool t_serial = false;

bool serial() {
#if QUARDO_HAVE_TBB
    return t_serial;
#else
    return true;
#endif
}

// Sets the flag for a scope and puts back what it was.
class SerialFlag {
  public:
    explicit SerialFlag(bool value) : outer_(t_serial) { t_serial = value; }
    ~SerialFlag() { t_serial = outer_; }
    SerialFlag(const SerialFlag&) = delete;
    SerialFlag& operator=(const SerialFlag&) = delete;

  private:
    bool outer_;
};

}  // namespace

int available_cores() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return std::max(1, int(std::thread::hardware_concurrency()));
}

#if QUARDO_HAVE_TBB
struct Workers::Arena {
    // Above the cores' count the scheduler's own limit on its threads is raised for the
    // lifetime of these workers.
    std::optional<tbb::global_control> limit;
    tbb::task_arena arena;
    explicit Arena(int jobs) : arena(jobs) {
        if (jobs > tbb::this_task_arena::max_concurrency())
            limit.emplace(tbb::global_control::max_allowed_parallelism, std::size_t(jobs));
    }
};
#else
struct Workers::Arena {};
#endif

Workers::Workers(int jobs) : jobs_(jobs > 0 ? jobs : available_cores()) {
#if QUARDO_HAVE_TBB
    if (jobs_ > 1) arena_ = std::make_unique<Arena>(jobs_);
#endif
}

Workers::~Workers() = default;

void Workers::run(const std::function<void()>& work) {
#if QUARDO_HAVE_TBB
    if (arena_) {
        // A one-thread Workers run around this one does not make this one's work serial.
        const SerialFlag flag(false);
        arena_->arena.execute(work);
        return;
    }
#endif
    const SerialFlag flag(true);
    work();
}

namespace detail {

bool on_one_thread() {
#if QUARDO_HAVE_TBB
    return serial() || tbb::this_task_arena::max_concurrency() == 1;
#else
    return true;
#endif
}

void parallel_for(
    [[maybe_unused]] std::size_t n, [[maybe_unused]] std::size_t grain,
    [[maybe_unused]] const std::function<void(std::size_t begin, std::size_t end)>& body) {
#if QUARDO_HAVE_TBB
    tbb::parallel_for(
        tbb::blocked_range<std::size_t>(0, n, grain),
        [&body](const tbb::blocked_range<std::size_t>& r) { body(r.begin(), r.end()); },
        tbb::simple_partitioner());
#endif
}

void ordered_stream([[maybe_unused]] std::size_t in_flight, const std::function<void*()>& read,
                    const std::function<void(void*)>& work,
                    const std::function<void(void*)>& write) {
    if (serial()) {
        while (void* item = read()) {
            work(item);
            write(item);
        }
        return;
    }
#if QUARDO_HAVE_TBB
    tbb::parallel_pipeline(
        std::max<std::size_t>(in_flight, 1),
        tbb::make_filter<void, void*>(tbb::filter_mode::serial_in_order,
                                      [&read](tbb::flow_control& control) -> void* {
                                          void* item = read();
                                          if (item == nullptr) control.stop();
                                          return item;
                                      }) &
            tbb::make_filter<void*, void*>(tbb::filter_mode::parallel,
                                           [&work](void* item) {
                                               work(item);
                                               return item;
                                           }) &
            tbb::make_filter<void*, void>(tbb::filter_mode::serial_in_order,
                                          [&write](void* item) { write(item); }));
#endif
}

}  // namespace detail
}  // namespace driver
