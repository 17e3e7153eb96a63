/*
 * Exports lists of sigs to a text file in which a line holding only % closes each sig, and checks
 * the bytes, the way back through import and the refusals. The round trip clears the list and
 * changes to a new database between export and import, so that what returns can only come from the
 * exported file. Other tests aim the export at files the program itself uses, or at places that
 * cannot be written, and require the old contents to survive.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sigdata_fixture.h"

// Export: the file of quotations it writes, what comes back when that file is imported into an
// empty database, and the files it must not write over.

namespace {

using wren_test::escaped;
using wren_test::readBytes;
using wren_test::writeBytes;
using Texts = std::vector<std::string>;

class SigExport : public wren_test::SigDataTest {
  protected:
    // Exports `sigs` to OUT.TXT, then imports that file into a new, empty list.
    Texts roundTrip(const Texts& sigs) {
        setTexts(sigs);
        // Export counts every sig it is given, including those that import will later leave out; a
        // failed export gives no value and fails here too.
        EXPECT_EQ(sigdata::ExportSigs(state(), "OUT.TXT"), sigs.size());
        sigdata::FreeSigs(state());
        // A database left by an earlier call must not supply sigs. It is no error if there is none
        // to remove.
        std::remove("NEW.DB");
        state().SigsDbPath = "NEW.DB";
        EXPECT_TRUE(sigdata::importSigFile(state(), "OUT.TXT").has_value());
        return texts();
    }
};

// Every sig is written as its text, a line end and the separator line. CR LF becomes LF, and a sig
// that already ends with a line end keeps it, hence the two LFs before its separator. A line of
// just % gets a space in front, or it would split the sig on import; "50%" needs none.
TEST_F(SigExport, WritesAQuotationFileWithLfEnds) {
    setTexts({"one", "two\r\nlines", "", "ends with a line end\r\n", "%", "50%\r\n%\r\n100%"});
    ASSERT_EQ(sigdata::ExportSigs(state(), "OUT.TXT"), 6u);
    EXPECT_EQ(escaped(readBytes("OUT.TXT").value_or("?")),
              escaped("one\n%\n"
                      "two\nlines\n%\n"
                      "\n%\n"
                      "ends with a line end\n\n%\n"
                      " %\n%\n"
                      "50%\n %\n100%\n%\n"));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(debris().empty());
}

// Two of the texts sit exactly on the limit of 1200 bytes. The last one is 598 + 2 + 600 in memory
// but 1199 bytes in the file, where its line end is a single LF, and must come back as 1200.
TEST_F(SigExport, ImportedIntoAnEmptyDatabaseGivesTheSameSigs) {
    const Texts sigs = {
        "Carpe diem.",
        "Line one\r\nLine two\r\n    -- Somebody",
        "Caf\xc3\xa9 \xe2\x80\x94 na\xc3\xafve \xe6\x97\xa5\xe6\x9c\xac",
        "first\r\n\r\n\r\nafter two empty lines",
        "\r\nbegins with an empty line",
        "ends with an empty line\r\n\r\n",
        "a\ttab and 100% and %s",
        "% not alone on its line",
        std::string(1200, 'x'),
        std::string(598, 'y') + "\r\n" + std::string(600, 'z'),
    };
    EXPECT_EQ(roundTrip(sigs), sigs);
}

struct ChangedCase {
    const char* name;
    Texts sigs;
    Texts back;  // what the import gives
};

// What a file of quotations cannot hold, and what import leaves out.
TEST_F(SigExport, WhatAQuotationFileCannotHold) {
    const std::vector<ChangedCase> cases = {
        {"a line holding only %", {"above\r\n%\r\nbelow"}, {"above\r\n %\r\nbelow"}},
        {"a lone CR", {"one\rtwo"}, {"one\r\ntwo"}},
        {"a lone LF", {"one\ntwo"}, {"one\r\ntwo"}},
        {"an empty sig", {"a", "", "b"}, {"a", "b"}},
        {"the same sig twice", {"a", "b", "a"}, {"a", "b"}},
        {"a record of 1201 bytes", {std::string(1201, 'x'), "b"}, {"b"}},
    };
    for (const ChangedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the sigs and files named by the previous row's state would carry over.
        freshState();
        EXPECT_EQ(roundTrip(c.sigs), c.back);
    }
}

TEST_F(SigExport, NeverWritesOverTheFileOfALocation) {
    writeBytes("SIGS.DB", std::string("a") + '\0');
    writeBytes("EMAIL.INF", "me\r\n");
    writeBytes("ACTIVE.SIG", "-- \r\nold\r\n");
    writeBytes(sigdata::kConfigFileName, "SIGS.DB\r\nACTIVE.SIG\r\nEMAIL.INF\r\n");
    // Together with "./SIGS.DB" this shows that the refusal depends on which file a path leads to,
    // not on how the path is spelled.
    ASSERT_EQ(::symlink("EMAIL.INF", "link-to-info"), 0);
    state().SigsDbPath = "SIGS.DB";
    state().ActiveSigPath = "ACTIVE.SIG";
    state().EmailInfoPath = "EMAIL.INF";
    ASSERT_TRUE(sigdata::LoadSigs(state()));
    for (const char* path : {"SIGS.DB", "ACTIVE.SIG", "EMAIL.INF", sigdata::kConfigFileName,
                             "./SIGS.DB", "link-to-info"}) {
        SCOPED_TRACE(path);
        events.clear();
        // Read through the same path, so for the link this is the content of EMAIL.INF.
        const std::string before = readBytes(path).value_or("?");
        EXPECT_EQ(sigdata::ExportSigs(state(), path), std::nullopt);
        EXPECT_EQ(events, std::vector<std::string>{"io 5"});
        EXPECT_EQ(readBytes(path).value_or("?"), before);
    }
}

TEST_F(SigExport, AFailedWriteIsReportedOnceAndKeepsTheOldFile) {
    setTexts({"a", "b"});
    EXPECT_EQ(sigdata::ExportSigs(state(), "no-such-folder/OUT.TXT"), std::nullopt);
    EXPECT_EQ(events, std::vector<std::string>{"io 3"});
    events.clear();
    writeBytes("OUT.TXT", "old\n%\n");
    ASSERT_EQ(::chmod("OUT.TXT", 0444), 0);
    // Root may write despite mode 0444, so the refusal can only be expected of other users.
    if (::geteuid() != 0) {
        EXPECT_EQ(sigdata::ExportSigs(state(), "OUT.TXT"), std::nullopt);
        EXPECT_EQ(events, std::vector<std::string>{"io 5"});
    }
    EXPECT_EQ(readBytes("OUT.TXT"), "old\n%\n");
    EXPECT_TRUE(debris().empty());
}

}  // namespace
