#pragma once
// Reading back the lines the game writes for itself (statistics, a kept
// position): words separated by one space, each "key=value", numbers in
// decimal. A read takes exactly the word it expects or fails, and once a
// read has failed every later one fails too, so a caller can read a whole
// line and test once.
#include <cstdint>
#include <string_view>

namespace quorvel {

// A decimal number as the game writes it, the whole of `text`, within
// [low, high].
bool parseNumber(std::string_view text, std::int32_t low, std::int32_t high, std::int32_t& out);

// The next line of `text`, taken off it; the line must end with a line
// break (a text cut short is not taken).
bool nextLine(std::string_view& text, std::string_view& line);

class FieldReader {
public:
    explicit FieldReader(std::string_view line) : rest_(line) {}

    // The next word as "key=value": the value's text.
    bool field(std::string_view key, std::string_view& value);
    // The next word as "key=number", the number within [low, high].
    bool field(std::string_view key, std::int32_t low, std::int32_t high, std::int32_t& out);

    // Every read succeeded and the line is used up.
    bool done() const { return !failed_ && rest_.empty(); }

private:
    bool nextWord(std::string_view& word);
    bool fail() {
        failed_ = true;
        return false;
    }

    std::string_view rest_;
    bool first_ = true;
    bool failed_ = false;
};

}  // namespace quorvel
