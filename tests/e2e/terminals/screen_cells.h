/*
 * Turns a terminal capture that still holds its escape sequences into rows of styled cells, so
 * that a test can ask where a text stands and how it is drawn. The constructor parses in one pass:
 * each SGR sequence changes a running state, and each character is stored with the style in force
 * at that point. The queries only read the finished rows, so a later screen needs a new object.
 */
#pragma once

#include <string>
#include <vector>

namespace wren_test {

// One character cell of a captured screen: its UTF-8 text and its style as the SGR state
// that tmux reported ("b" bold, "d" dim, "u" underline, "r" reverse, "f.."/"k.." colours).
struct Cell {
    std::string text;
    std::string style;
};

// Reads a capture-pane -e screen into rows of cells.
class ScreenCells {
  public:
    explicit ScreenCells(const std::string& captured) {
        std::vector<Cell> row;
        Sgr sgr;
        for (std::size_t i = 0; i < captured.size();) {
            const unsigned char c = static_cast<unsigned char>(captured[i]);
            if (c == '\n') {
                rows_.push_back(row);
                // Only the cells start afresh; the SGR state carries over into the next row.
                row.clear();
                ++i;
            } else if (c == 0x1b && i + 1 < captured.size() && captured[i + 1] == '[') {
                // Other sequences are skipped whole, up to the first of these final letters. One
                // that is cut off ends the parse, but the row read so far is kept.
                std::size_t end = captured.find_first_of("ABCDEFGHJKSTfmnsu", i + 2);
                if (end == std::string::npos) break;
                if (captured[end] == 'm') sgr.apply(captured.substr(i + 2, end - i - 2));
                i = end + 1;
            } else {
                // The lead byte gives the length of the UTF-8 sequence: 0xE2 is below 0xF0, so its
                // character takes 3 bytes and one cell.
                std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                row.push_back(Cell{captured.substr(i, len), sgr.style()});
                i += len;
            }
        }
        if (!row.empty()) rows_.push_back(row);
    }

    int height() const { return static_cast<int>(rows_.size()); }
    // Throws std::out_of_range for a row that was not captured, also when called through the
    // queries below.
    const std::vector<Cell>& row(int y) const { return rows_.at(static_cast<std::size_t>(y)); }

    std::string text(int y) const {
        std::string out;
        for (const Cell& c : row(y)) out += c.text;
        return out;
    }
    // The column where `needle` starts in row y, or -1.
    int find(int y, const std::string& needle) const {
        const std::vector<Cell>& r = row(y);
        for (std::size_t x = 0; x < r.size(); ++x) {
            std::string s;
            // Joins whole cells until they have at least as many bytes as the needle, so the
            // result is a cell index even after multi-byte characters.
            for (std::size_t k = x; k < r.size() && s.size() < needle.size(); ++k) s += r[k].text;
            if (s == needle) return static_cast<int>(x);
        }
        return -1;
    }
    // The styles of the cells from column x for n cells, joined.
    std::string styles(int y, int x, int n) const {
        std::string out;
        // Stops at the row's end, so fewer than n styles may come back.
        for (int k = x; k < x + n && k < static_cast<int>(row(y).size()); ++k) {
            out += "[" + row(y)[static_cast<std::size_t>(k)].style + "]";
        }
        return out;
    }

  private:
    struct Sgr {
        bool bold = false, dim = false, underline = false, reverse = false;
        std::string fg, bg;

        void apply(const std::string& params) {
            std::vector<int> p;
            std::string num;
            // The added ";" closes the last number. An empty parameter counts as 0, so a bare
            // "ESC[m" resets the style.
            for (char ch : params + ";") {
                if (ch == ';') {
                    p.push_back(num.empty() ? 0 : std::stoi(num));
                    num.clear();
                } else {
                    num += ch;
                }
            }
            for (std::size_t i = 0; i < p.size(); ++i) {
                const int v = p[i];
                if (v == 0)
                    *this = Sgr{};
                else if (v == 1)
                    bold = true;
                else if (v == 2)
                    dim = true;
                else if (v == 4)
                    underline = true;
                else if (v == 7)
                    reverse = true;
                else if (v == 22)
                    bold = dim = false;
                else if (v == 24)
                    underline = false;
                else if (v == 27)
                    reverse = false;
                else if (v == 39)
                    fg.clear();
                else if (v == 49)
                    bg.clear();
                else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
                    (v == 38 ? fg : bg) = std::to_string(p[i + 2]);
                    // Steps over the 5 and the colour index; otherwise 38;5;1 would also turn on
                    // bold.
                    i += 2;
                } else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97))
                    fg = std::to_string(v);
                else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107))
                    bg = std::to_string(v);
            }
        }
        // The order is fixed, so 1;7;31 and 31;7;1 both give "brf31"; the default state gives "".
        std::string style() const {
            std::string s;
            if (bold) s += "b";
            if (dim) s += "d";
            if (underline) s += "u";
            if (reverse) s += "r";
            if (!fg.empty()) s += "f" + fg;
            if (!bg.empty()) s += "k" + bg;
            return s;
        }
    };

    std::vector<std::vector<Cell>> rows_;
};

}  // namespace wren_test
