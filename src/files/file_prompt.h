#pragma once
// The name prompt of the palette and picture files and the report of a failed load or
// save. Whatever the prompt, "Redo from start" or a failure message wrote on the rows from
// the MessageRow down is put back afterwards, so a long name leaves nothing behind.
#include <string>
#include <string_view>

// Asks for a name at row 19, column 2, first keeping the rows it may write on.
std::string AskFileName(std::string_view prompt);
// Shows the message at row 19, column 2 and waits for one key, which does nothing else.
void ShowFileFailure(const std::string& message);
// Puts back the kept rows and blanks the MessageRow, leaving the text cursor on row 20.
void EndFilePrompt();
