#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/sig_folder.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace wren_test {

// The recipes that the README and wrenpick(1) give; the tests use them exactly as written there.
// muttrc (neomutt and mutt):
inline const std::string kFreshSigPerMessage = R"(set signature="wrenpick -C ~/sigs -qp|")";
inline const std::string kShortSigsNoRepeats =
    R"(set signature="wrenpick -C ~/sigs -qp --no-repeat --max-lines=4 --max-columns=80|")";
inline const std::string kFixedActiveSig = R"(set signature="tr -d '\r' < ~/sigs/ACTIVE.SIG|")";
inline const std::string kNoDashes = "set sig_dashes=no";
// One folder of sigs per identity, chosen by the sender; the first hook is the default.
inline const std::vector<std::string> kIdentityHooks = {
    R"(send-hook . 'set signature="wrenpick -C ~/sigs/home -qp|"')",
    R"(send-hook '~f @work\.example$' 'set signature="wrenpick -C ~/sigs/work -qp|"')",
};
// aerc's accounts.conf: the command, and the file it falls back to when the command fails.
inline const std::vector<std::string> kAercSignature = {
    "signature-cmd = wrenpick -C ~/sigs -qp",
    "signature-file = ~/sigs/ACTIVE.SIG",
};
// git: a sig for the patches, without its "-- " line (git writes its own).
inline const std::vector<std::string> kGitSignature = {
    R"(wrenpick -C ~/sigs -qp | sed '1{/^-- $/d}' > ~/.patch-sig)",
    "git format-patch --signature-file ~/.patch-sig -1",
};

// The program's full path when it is on PATH.
inline std::optional<std::string> findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::filesystem::path candidate =
            std::filesystem::path(dirs.substr(start, end - start)) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return std::nullopt;
}

// A home folder for one test: ~/sigs for the sig files, a muttrc, an empty inbox and a sendmail
// stand-in that saves every message it is given as ~/out/N.eml.
class MailHome {
  public:
    MailHome() {
        std::filesystem::create_directory(sigs());
        std::filesystem::create_directory(outbox());
        wren_test::writeBytes(file("inbox"), "");
        const std::string stub = file("sendmail");
        // Whole messages only: a test may read the folder while a message is being written.
        const std::string out = outbox().string();
        wren_test::writeBytes(stub, "#!/bin/sh\nn=$(ls " + out + " | wc -l)\ncat > " + out +
                                        "/.part.$$ && mv " + out + "/.part.$$ " + out +
                                        "/$n.eml\n");
        std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
    }

    std::filesystem::path home() const { return dir_.path(); }
    std::filesystem::path sigs() const { return dir_.path() / "sigs"; }
    std::filesystem::path outbox() const { return dir_.path() / "out"; }
    std::string file(const std::string& name) const { return dir_.file(name); }
    std::string sigFile(const std::string& name) const { return (sigs() / name).string(); }

    void copyDemo() {
        for (const char* name : {kConfigFileName, "SIGS.DB", "EMAIL.INF"}) {
            std::filesystem::copy_file(std::filesystem::path(WREN_DEMO_DIR) / name, sigs() / name);
        }
    }

    // A sig folder of its own under ~/sigs: SIGSDB.CFG, one sig and an e-mail info line.
    void makeSigFolder(const std::string& name, const std::string& sig, const std::string& info) {
        const std::filesystem::path dir = sigs() / name;
        std::filesystem::create_directories(dir);
        wren_test::writeBytes((dir / kConfigFileName).string(), "SIGS.DB\nACTIVE.SIG\nEMAIL.INF\n");
        wren_test::writeBytes((dir / "SIGS.DB").string(), sig + '\0');
        wren_test::writeBytes((dir / "EMAIL.INF").string(), info + "\n");
    }

    // A muttrc that keeps the client to this folder, with the given signature lines.
    std::string writeMuttrc(const std::vector<std::string>& signatureLines) {
        std::string rc = "set sendmail=\"" + file("sendmail") + "\"\n";
        rc += "set editor=true\nset abort_unmodified=no\n";
        rc += "set from=\"robin@example.org\"\nset realname=\"Robin Example\"\nset use_from=yes\n";
        rc += "set record=\"\"\nset copy=no\nset mbox_type=mbox\n";
        rc += "set folder=\"" + home().string() + "\"\nset spoolfile=\"" + file("inbox") + "\"\n";
        for (const std::string& line : signatureLines) rc += line + "\n";
        wren_test::writeBytes(file("muttrc"), rc);
        return file("muttrc");
    }

    // The programs' build folder first on PATH, as an installed ~/.local/bin would be.
    SessionSetup pane(const std::filesystem::path& dir) const {
        SessionSetup setup;
        setup.dir = dir;
        setup.width = 80;
        setup.height = 25;
        const char* path = std::getenv("PATH");
        // The no-repeat memory stays in this home too, whatever the outer environment says.
        setup.env = {"HOME=" + home().string(),
                     "XDG_STATE_HOME=" + (home() / ".local/state").string(),
                     std::string("PATH=") + WREN_BIN_DIR + ":" + (path ? path : "/usr/bin:/bin")};
        return setup;
    }

    void clearOutbox() const {
        for (const auto& entry : std::filesystem::directory_iterator(outbox()))
            std::filesystem::remove(entry.path());
    }

    std::vector<std::string> sent() const {
        std::vector<std::string> messages;
        for (int i = 0;; ++i) {
            const auto m = wren_test::readBytes((outbox() / (std::to_string(i) + ".eml")).string());
            if (!m) break;
            messages.push_back(*m);
        }
        return messages;
    }

  private:
    wren_test::TempDir dir_;
};

// The body of a saved message: everything after the header's empty line.
inline std::string bodyOf(const std::string& message) {
    const std::size_t end = message.find("\n\n");
    return end == std::string::npos ? std::string() : message.substr(end + 2);
}

// The header of a saved message, up to its empty line.
inline std::string headerOf(const std::string& message) {
    return message.substr(0, message.find("\n\n") + 1);
}

inline std::string withoutCrs(std::string text) {
    std::erase(text, '\r');
    return text;
}

// A sent message as readers want it: no CR byte anywhere, also not encoded ("=0D"), and the
// signature under the standard "-- " line of its own. Quoted-printable only where a line is too
// long for mail (over 998 characters); its delimiter then reads "--=20", which is "-- " decoded.
inline void expectStandardSignature(const std::string& message, bool longLine = false) {
    const std::string text = wren_test::escaped(message);
    EXPECT_EQ(message.find('\r'), std::string::npos) << text;
    EXPECT_EQ(message.find("=0D"), std::string::npos) << text;
    const bool quoted = headerOf(message).find("quoted-printable") != std::string::npos;
    EXPECT_EQ(quoted, longLine) << text;
    const std::string delimiter = quoted ? "\n--=20\n" : "\n-- \n";
    EXPECT_NE(("\n" + bodyOf(message)).find(delimiter), std::string::npos) << text;
}

// The lines of text that are exactly the separator "-- ", with or without a CR.
inline int separatorLines(const std::string& text) {
    int count = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "-- ") ++count;
        start = end + 1;
    }
    return count;
}

// The e-mail info lines as the active sig file holds them: each line (ended by CR LF, LF or CR)
// ended by CR LF. The lines here are short.
inline std::string infoAsWritten(const std::string& emailInfo) {
    std::string out;
    for (std::size_t i = 0; i < emailInfo.size(); ++i) {
        const char c = emailInfo[i];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        out += "\r\n";
        if (c == '\r' && i + 1 < emailInfo.size() && emailInfo[i + 1] == '\n') ++i;
    }
    if (!emailInfo.empty() && emailInfo.back() != '\r' && emailInfo.back() != '\n') out += "\r\n";
    return out;
}

// What follows the separator line for one sig: the sig, its line end, the empty line, the
// e-mail info lines.
inline std::string afterSeparator(const std::string& sig, const std::string& emailInfo) {
    std::string block = sig;
    if (sig.empty() || (sig.back() != '\r' && sig.back() != '\n')) block += "\r\n";
    return block + "\r\n" + infoAsWritten(emailInfo);
}

// The database sig that a text carries under its one separator line, or "" with a failure when
// it carries none or more than one. An active sig file has CR LF line ends; a message that the
// recipes made has LF alone.
inline std::string sigInBody(const std::string& body, const std::vector<std::string>& sigs,
                             const std::string& emailInfo) {
    EXPECT_EQ(separatorLines(body), 1) << wren_test::escaped(body);
    const bool crLf = body.find("-- \r\n") != std::string::npos;
    const std::string separator = crLf ? "-- \r\n" : "-- \n";
    const std::size_t sep = body.find(separator);
    if (sep == std::string::npos) {
        ADD_FAILURE() << "no separator line in " << wren_test::escaped(body);
        return "";
    }
    const std::string tail = body.substr(sep + separator.size());
    for (const std::string& sig : sigs) {
        const std::string expected = afterSeparator(sig, emailInfo);
        if (tail == (crLf ? expected : withoutCrs(expected))) return sig;
    }
    ADD_FAILURE() << "no database sig under the separator: " << wren_test::escaped(tail);
    return "";
}

// In a client's index: m, the address, the subject, then y in the compose menu; waits until the
// sendmail stand-in has saved message number `count`.
inline bool composeAndSend(TmuxSession& pane, const MailHome& home, std::size_t count) {
    pane.keys("m");
    if (!pane.waitFor({"To:"})) return false;
    pane.text("kim@example.com");
    pane.keys("Enter");
    if (!pane.waitFor({"Subject:"})) return false;
    pane.text("Hello");
    pane.keys("Enter");
    if (!pane.waitFor({"y:Send"})) return false;
    pane.keys("y");
    // mutt compares its body file's time with a stamp it took, both in whole seconds; on a busy
    // machine it can find the file "modified" and ask whether to update its encoding. Yes is
    // harmless: the text that is sent stays as it is.
    bool answered = false;
    return poll(10, [&] {
        if (!answered && pane.capture().find("modified. Update encoding") != std::string::npos) {
            pane.keys("Enter");
            answered = true;
        }
        return home.sent().size() >= count;
    });
}

}  // namespace wren_test
