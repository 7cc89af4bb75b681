#pragma once
// Work spread over the cores: a bounded set of workers, a loop over an index range, and a
// stream of items read and written in order while they are worked on in parallel. On oneTBB
// where the build found it; otherwise everything runs on the calling thread, with the same
// results.
//
// Results never depend on the number of workers as long as each piece of work writes only
// what belongs to its own index or item: which thread runs a piece, and when, varies. A
// Monte Carlo over N draws, say, gives draw i its own random stream and its own slot of the
// results, and sums or sorts them after parallel_for returns. Parallel calls may nest (a
// loop over draws inside a row of a stream); a thread that waits for one may meanwhile run
// other pieces of the same workers, so what a thread keeps for itself (a cache) must not be
// held across a parallel call.

#include <cstddef>
#include <functional>
#include <memory>

namespace driver {

/// The number of cores this process may run on (its CPU affinity), at least 1.
int available_cores();

/// At most `jobs` threads, the calling one among them, for the parallel work started inside
/// run(); 0 asks for available_cores().
class Workers {
  public:
    explicit Workers(int jobs = 0);
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    /// The number of threads.
    int jobs() const { return jobs_; }
    /// Runs `work` on the calling thread with these workers for the parallel calls inside it.
    void run(const std::function<void()>& work);

  private:
    struct Arena;
    int jobs_;
    std::unique_ptr<Arena> arena_;
};

namespace detail {
/// True when a parallel call made on this thread has this thread alone to run on: inside a
/// one-thread Workers, in a process bound to one core, or without oneTBB.
bool on_one_thread();
void parallel_for(std::size_t n, std::size_t grain,
                  const std::function<void(std::size_t begin, std::size_t end)>& body);
}  // namespace detail

/// Calls body(begin, end) for pieces of [0, n) of at most `grain` indices (at least 1), in
/// parallel on the workers of the Workers::run() it is called in (every core outside one),
/// and returns when all are done. The first exception a body throws is thrown here. One
/// piece, or one thread to run the pieces, is a plain loop on the calling thread.
template <class Body>
void parallel_for(std::size_t n, std::size_t grain, Body&& body) {
    grain = grain > 0 ? grain : 1;
    if (n <= grain || detail::on_one_thread()) {
        for (std::size_t begin = 0; begin < n; begin += grain)
            body(begin, n - begin < grain ? n : begin + grain);
        return;
    }
    detail::parallel_for(n, grain, body);
}

/// The three steps of a stream of items.
template <class Item>
struct StreamSteps {
    /// The next item, or nullptr at the end; called one at a time, in order.
    std::function<Item*()> read;
    /// Works on an item; called on up to `in_flight` items at once, in any order.
    std::function<void(Item&)> work;
    /// Takes a worked item; called one at a time, in the order read gave the items, and
    /// the item is not touched afterwards, so it may be handed to read again.
    std::function<void(Item&)> write;
};

namespace detail {
void ordered_stream(std::size_t in_flight, const std::function<void*()>& read,
                    const std::function<void(void*)>& work,
                    const std::function<void(void*)>& write);
}

/// Runs a stream of items through read, work and write, with at most `in_flight` items
/// between read and write, on the workers of the Workers::run() it is called in. The first
/// exception a step throws ends the stream and is thrown here.
template <class Item>
void ordered_stream(std::size_t in_flight, const StreamSteps<Item>& steps) {
    detail::ordered_stream(
        in_flight, [&steps]() -> void* { return steps.read(); },
        [&steps](void* item) { steps.work(*static_cast<Item*>(item)); },
        [&steps](void* item) { steps.write(*static_cast<Item*>(item)); });
}

}  // namespace driver
