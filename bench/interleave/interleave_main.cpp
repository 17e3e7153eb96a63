// Runs several commands round by round, each round in a new random order, so that a machine that
// speeds up or slows down meanwhile weighs on all of them alike (back-to-back runs of one command
// after the other drift apart by tens of percent on a loaded machine). Prints JSON: per command
// its wall times in ms, round by round. (Peak RSS is left to GNU time: a spawned child's peak
// counts the spawner's own pages until the exec.)
//
//   wren_bench_interleave [--rounds N] [--warmup N] [--seed S] --cmd NAME DIR COMMAND [--cmd ...]
//
// COMMAND is split at blanks and run without a shell in DIR, stdin from /dev/null, output to
// /dev/null. The warm-up rounds are run the same way and not counted.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Command {
    std::string name;
    std::string dir;
    std::vector<std::string> argv;
    std::vector<double> ms;
};

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One run: wall time from before the spawn to after the wait.
bool runOnce(const Command& c, double& ms) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, c.dir.c_str());
    std::vector<char*> argv;
    for (const std::string& a : c.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const double start = nowMs();
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "wren_bench_interleave: cannot run %s: %s\n", argv[0],
                     std::strerror(spawned));
        return false;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    ms = nowMs() - start;
    return true;
}

void printSeries(const char* key, const auto& values, bool last) {
    std::printf("      \"%s\": [", key);
    for (std::size_t i = 0; i < values.size(); ++i)
        std::printf(i ? ", %.4f" : "%.4f", static_cast<double>(values[i]));
    std::printf("]%s\n", last ? "" : ",");
}

int usage() {
    std::fprintf(stderr,
                 "usage: wren_bench_interleave [--rounds N] [--warmup N] [--seed S] "
                 "--cmd NAME DIR COMMAND [--cmd ...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 30;
    int warmup = 3;
    unsigned seed = 1;
    std::vector<Command> commands;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc) {
            rounds = std::atoi(argv[++i]);
        } else if (a == "--warmup" && i + 1 < argc) {
            warmup = std::atoi(argv[++i]);
        } else if (a == "--seed" && i + 1 < argc) {
            seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (a == "--cmd" && i + 3 < argc) {
            Command c;
            c.name = argv[++i];
            c.dir = argv[++i];
            std::istringstream words(argv[++i]);
            for (std::string w; words >> w;) c.argv.push_back(w);
            if (c.argv.empty()) return usage();
            commands.push_back(std::move(c));
        } else {
            return usage();
        }
    }
    if (commands.empty() || rounds < 1) return usage();

    std::mt19937 rng(seed);
    std::vector<std::size_t> order(commands.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    for (int round = 0; round < warmup + rounds; ++round) {
        std::shuffle(order.begin(), order.end(), rng);
        for (std::size_t i : order) {
            double ms = 0;
            if (!runOnce(commands[i], ms)) return 1;
            if (round >= warmup) commands[i].ms.push_back(ms);
        }
    }

    std::printf("{\n  \"rounds\": %d,\n  \"results\": [\n", rounds);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        std::printf("    {\n      \"name\": \"%s\",\n", commands[i].name.c_str());
        printSeries("ms", commands[i].ms, true);
        std::printf("    }%s\n", i + 1 < commands.size() ? "," : "");
    }
    std::printf("  ]\n}\n");
    return 0;
}
