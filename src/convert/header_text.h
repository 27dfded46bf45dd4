#pragma once
// Text that goes where a reader takes it for one line of UTF-8: names in the files the
// converter writes, and its messages.
#include <string>

// A name as a file's header holds it (a GIMP palette's Name: line, a tileset's name): each
// control character (C0, DEL, C1) a space, each byte that is no part of a UTF-8 character
// U+FFFD, so that the header stays one line of valid text and the file reads back.
std::string NameForHeader(const std::string& name);

// True when XML can hold the text as it is: valid UTF-8 with no control character but
// tab, line feed and carriage return (those written as character references).
bool IsXmlText(const std::string& text);

// A message kept to one line: each C0 control character and DEL as \xNN.
std::string OneLine(const std::string& message);
