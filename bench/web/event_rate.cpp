// The random event stream of the randomized test, invariants checked after every event, as a
// plain program that builds both for this machine and for WebAssembly (run under Node.js): the
// web benchmark compares the two rates. Prints "events_per_second N" and "breaches N".
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "support/event_stream.h"

int main(int argc, char** argv) {
    using namespace worksheet;
    using namespace worksheet::testing;
    const int count = argc > 1 ? std::atoi(argv[1]) : 2'000'000;
    RecordingPlatform platform;
    Session session(platform);
    EventGenerator generator(20261221);
    long breaches = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        breaches += deliverAndCheck(session, platform, generator.next(session.worksheet())) ? 1 : 0;
        // The recording platform keeps every call; the stream's rate is not about that list.
        if (platform.calls.size() > 4096) {
            platform.calls.clear();
        }
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("events_per_second %.0f\nbreaches %ld\n", count / took.count(), breaches);
}
