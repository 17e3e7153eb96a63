#pragma once

#include <cstdint>

// The command numbers of wrenlist. The program's own commands lie in 200..255, the range that
// the application-wide command set can enable and disable; the two pings are broadcasts and are
// never enabled or disabled.

namespace wrenlist {

// Menu commands, handled by TSigApp.
inline constexpr std::uint16_t cmSetSigbase = 200;     // File > Set Sigbase, F3
inline constexpr std::uint16_t cmActiveSig = 201;      // File > Active Sig, F4
inline constexpr std::uint16_t cmEmailInfo = 202;      // File > E-mail info file, F5
inline constexpr std::uint16_t cmAddSig = 203;         // Sigs > Add Sig, F6
inline constexpr std::uint16_t cmDeleteSig = 204;      // Sigs > Delete Sig, F7
inline constexpr std::uint16_t cmDisplaySigs = 205;    // Sigs > Display Sigs, F8
inline constexpr std::uint16_t cmChooseSig = 206;      // Choose Sig on the bar, F9
inline constexpr std::uint16_t cmAbout = 207;          // Help > About, Alt+A
inline constexpr std::uint16_t cmViewLocations = 220;  // File > View file locations, Alt+V
inline constexpr std::uint16_t cmFindSig = 221;        // Sigs > Find Sig..., Ctrl+F
inline constexpr std::uint16_t cmFindNext = 222;       // Sigs > Find Next, Ctrl+G
inline constexpr std::uint16_t cmImportSigs = 223;     // Sigs > Import Sigs...
inline constexpr std::uint16_t cmSaveChangedSig = 224; // Sigs > Save Changed Sig, F2
inline constexpr std::uint16_t cmUndoChange = 225;     // Sigs > Undo Last Change, Alt+U
inline constexpr std::uint16_t cmExportSigs = 226;     // Sigs > Export Sigs...

// Buttons of the sig window, handled by TSigWindow.
inline constexpr std::uint16_t cmSigAdd = 210;
inline constexpr std::uint16_t cmSigCancel = 211;
inline constexpr std::uint16_t cmSigBack = 212;
inline constexpr std::uint16_t cmSigForward = 213;
inline constexpr std::uint16_t cmSigDelete = 214;
inline constexpr std::uint16_t cmSigChoose = 215;
inline constexpr std::uint16_t cmSigLast = 216;

// Broadcasts to the desktop: an open window of that kind answers by clearing the event.
inline constexpr std::uint16_t cmSigWindowPing = 244;
inline constexpr std::uint16_t cmLocationsPing = 245;

}  // namespace wrenlist
