#pragma once
// JSON answers of the headless driver.
#include <string>

namespace quorvel {
struct Board;
struct DealEngine;
struct DealSearch;
class TJForm;

// The board, sequence and search keys of a dump (for a standalone deal or
// the game window's own objects).
void dumpCore(std::string& out, const Board& board, const DealEngine& deals, const DealSearch& search);
// Every key of the game window (the window must exist).
void dumpWindow(std::string& out, TJForm& form);
// Sounds and message boxes since the previous dump.
void dumpRecordings(std::string& out, int firstMessage);

// The message boxes from `firstMessage` on, as a JSON list.
void appendMessages(std::string& out, int firstMessage);

void appendJsonString(std::string& out, const char* text);
}  // namespace quorvel
