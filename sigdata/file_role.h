#pragma once

namespace sigdata {

// The files the programs know by their locations. One file may not take two roles where a write
// of one would destroy the other: the active sig file is none of the others, and the database is
// not the e-mail info file.
enum class FileRole { SigsDb, ActiveSig, EmailInfo, Config };

}  // namespace sigdata
