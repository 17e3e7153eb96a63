// wren_bench_wrenlist: wrenlist's own commands timed as a user meets them, on a pseudo-terminal,
// driven by keys, each round by round against the floor of its job, all in a new random order each
// round (so a machine that speeds up or slows down meanwhile weighs on all of them alike). Prints
// JSON: per figure its times in ms round by round, and wrenlist's peak resident set in KiB.
//
//   wren_bench_wrenlist --rounds N --seed S --wrenlist PATH --floor PATH --db DIR
//                       --import-dir DIR [--only NAME,NAME...]
//
// DIR (--db) holds SIGSDB.CFG, SIGS.DB and EMAIL.INF; --import-dir holds SIGSDB.CFG and
// EMAIL.INF, `fortunes` (the quotations to import) and QUOTES.DB (the same sigs as a database).
//   startup  start to the first complete screen        cat      cat SIGS.DB
//   add      Add sig: from the key to the saved list    rewrite  the database written durably
//   delete   Delete, Yes: the same                      (rewrite)
//   choose   F9: from the key to the written sig        write    300 bytes written durably
//            (and the menu bar that F10 right after it opens)
//   find     Find Sig of a text no sig holds            grep     grep -z -c -i TEXT SIGS.DB
//   import   Import Sigs of `fortunes`, into an empty   sort     sort -zu -o SORTED.DB QUOTES.DB
//            database: to its question, and from
//            Import to the saved list

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "pty_session.h"

extern char** environ;

namespace {

using bench::Clock;
using bench::fail;
using bench::msBetween;
using bench::PtySession;

constexpr const char* kF6 = "\x1b[17~";
constexpr const char* kF8 = "\x1b[19~";
constexpr const char* kF9 = "\x1b[20~";
constexpr const char* kF10 = "\x1b[21~";
constexpr const char* kNowhere = "qzxv nowhere";

struct Options {
    unsigned rounds = 30;
    unsigned seed = 1;
    std::string wrenlist, floor, db, importDir;
    std::string only;  // names of the figures to take, between commas; empty: all
};

struct Figure {
    std::string name;
    std::function<double()> run;
    std::vector<double> ms;
};

std::vector<long> peaks;  // wrenlist's peak resident set of every session at the big database
std::vector<long> listKib;  // its list and texts at the first complete screen of each start-up

double sinceKey(PtySession& s, Clock::time_point key) {
    return msBetween(key, s.waitQuietAfter(key));
}

// The ms from sending `keys` to the screen at rest after `text` came.
double untilShown(PtySession& s, std::string_view keys, std::string_view text) {
    const auto key = Clock::now();
    s.send(keys);
    s.waitFor(text);
    return sinceKey(s, key);
}

// The ms from sending `keys` to the screen at rest after a save put `file` in place.
double untilReplaced(PtySession& s, std::string_view keys, const std::string& file) {
    const auto key = Clock::now();
    s.send(keys);
    s.waitForReplaced(file);
    return sinceKey(s, key);
}

// F6 (to add) or F8 (to browse): the sig window, drawn and at rest.
void openSigWindow(PtySession& s, const char* key) {
    s.send(key);
    s.waitFor("Sig. Window");
    s.waitQuiet();
}

// A figure of a session at the big database: it starts at the first screen; after it the session
// ends with Alt+X and its peak is noted.
double atBigDatabase(const Options& o, double (*figure)(PtySession&)) {
    PtySession s(o.db, o.wrenlist);
    s.waitFor("Exit");
    const double ms = figure(s);
    peaks.push_back(s.endWithAltX());
    return ms;
}

double startup(PtySession& s) {
    const double ms = msBetween(s.started(), s.waitQuiet());
    listKib.push_back(s.largeBlocksKib());
    return ms;
}

double add(PtySession& s) {
    openSigWindow(s, kF6);
    s.send("Bench sig");
    s.waitQuiet();
    s.send("\t");  // the focus to the Add sig button
    s.waitQuiet();
    return untilReplaced(s, " ", "SIGS.DB");
}

double remove(PtySession& s) {
    openSigWindow(s, kF8);
    s.forget();
    s.send("\x1b"
           "d");
    s.waitFor("sure?");
    s.waitQuiet();
    return untilReplaced(s, "\r", "SIGS.DB");
}

double choose(PtySession& s) {
    s.waitQuiet();
    // F9 draws nothing; F10 right after it draws the menu bar once F9's work is done.
    const double ms = untilReplaced(s, std::string(kF9) + kF10, "ACTIVE.SIG");
    s.send("\x1b");  // Escape: the menu bar closes
    s.waitQuiet();
    return ms;
}

double find(PtySession& s) {
    s.send("\x06");  // Ctrl+F
    s.waitFor("Find Sig");
    s.waitQuiet();
    s.send(kNowhere);
    s.waitQuiet();
    s.forget();
    const double ms = untilShown(s, "\r", "found.");
    s.send("\r");
    s.waitQuiet();
    return ms;
}

double import(const Options& o) {
    // Into an empty database every time.
    const std::string db = o.importDir + "/SIGS.DB";
    const int fd = open(db.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) fail("cannot empty " + db);
    close(fd);
    PtySession s(o.importDir, o.wrenlist);
    s.waitFor("Exit");
    s.send("\x1b"
           "s");
    s.waitFor("mport Sigs");  // its first letter is marked as the key
    s.waitQuiet();
    s.send("m");
    s.waitFor("Import Sigs From File");
    s.waitQuiet();
    s.send("fortunes");
    s.waitQuiet();
    s.forget();
    // Two spans of the program's work: from Enter on the name to the question that names the
    // count (the file read and counted), and from Import to the saved list on the screen. The
    // time the question waits for its answer is the user's.
    const double asking = untilShown(s, "\r", " sigs from fortunes?");
    const double ms = asking + untilReplaced(s, "\r", "SIGS.DB");
    s.endWithAltX();
    return ms;
}

// A command of the floor, without a shell, output to /dev/null.
double command(const std::string& dir, std::vector<std::string> argv) {
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    const auto start = Clock::now();
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0)
        fail("cannot start " + argv[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) fail("waitpid failed");
    const double ms = msBetween(start, Clock::now());
    posix_spawn_file_actions_destroy(&actions);
    // grep -c ends with 1 when it counts nothing, which is what it is given to find.
    if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && argv[0] != "grep"))
        fail(argv[0] + " did not end normally");
    return ms;
}

std::string absolute(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) fail("cannot find " + path);
    std::string result = resolved;
    std::free(resolved);
    return result;
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--rounds") o.rounds = static_cast<unsigned>(std::atoi(value.c_str()));
        else if (flag == "--seed") o.seed = static_cast<unsigned>(std::atoi(value.c_str()));
        else if (flag == "--wrenlist") o.wrenlist = absolute(value);
        else if (flag == "--floor") o.floor = absolute(value);
        else if (flag == "--db") o.db = absolute(value);
        else if (flag == "--import-dir") o.importDir = absolute(value);
        else if (flag == "--only") o.only = "," + value + ",";
        else fail("unknown argument " + flag);
    }
    if (argc % 2 == 0 || o.wrenlist.empty() || o.floor.empty() || o.db.empty() ||
        o.importDir.empty() || o.rounds == 0)
        fail("usage: wren_bench_wrenlist --rounds N --seed S --wrenlist PATH --floor PATH --db DIR "
             "--import-dir DIR");
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    std::vector<Figure> figures = {
        {"startup", [&] { return atBigDatabase(o, startup); }, {}},
        {"cat", [&] { return command(o.db, {"cat", "SIGS.DB"}); }, {}},
        {"add", [&] { return atBigDatabase(o, add); }, {}},
        {"delete", [&] { return atBigDatabase(o, remove); }, {}},
        {"rewrite",
         [&] { return command(o.db, {o.floor, "rewrite", "SIGS.DB", "FLOOR.DB"}); }, {}},
        {"choose", [&] { return atBigDatabase(o, choose); }, {}},
        {"write", [&] { return command(o.db, {o.floor, "write", "FLOOR.SIG"}); }, {}},
        {"find", [&] { return atBigDatabase(o, find); }, {}},
        {"grep", [&] { return command(o.db, {"grep", "-z", "-c", "-i", kNowhere, "SIGS.DB"}); },
         {}},
        {"import", [&] { return import(o); }, {}},
        {"sort",
         [&] { return command(o.importDir, {"sort", "-zu", "-o", "SORTED.DB", "QUOTES.DB"}); },
         {}},
    };
    if (!o.only.empty())
        std::erase_if(figures, [&](const Figure& f) {
            return o.only.find("," + f.name + ",") == std::string::npos;
        });
    // One round not counted: the page cache is warm after it.
    for (Figure& f : figures) f.run();
    peaks.clear();
    listKib.clear();
    std::mt19937 rng(o.seed);
    std::vector<std::size_t> order(figures.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    for (unsigned r = 0; r < o.rounds; ++r) {
        std::shuffle(order.begin(), order.end(), rng);
        for (std::size_t i : order) figures[i].ms.push_back(figures[i].run());
    }
    std::printf("{\n  \"rounds\": %u,\n  \"wrenlist_peak_kib\": [", o.rounds);
    for (std::size_t i = 0; i < peaks.size(); ++i) std::printf("%s%ld", i ? ", " : "", peaks[i]);
    std::printf("],\n  \"wrenlist_list_kib\": [");
    for (std::size_t i = 0; i < listKib.size(); ++i)
        std::printf("%s%ld", i ? ", " : "", listKib[i]);
    std::printf("],\n  \"results\": [\n");
    for (std::size_t i = 0; i < figures.size(); ++i) {
        std::printf("    {\"name\": \"%s\", \"ms\": [", figures[i].name.c_str());
        for (std::size_t k = 0; k < figures[i].ms.size(); ++k)
            std::printf("%s%.4f", k ? ", " : "", figures[i].ms[k]);
        std::printf("]}%s\n", i + 1 < figures.size() ? "," : "");
    }
    std::printf("  ]\n}\n");
    return 0;
}
