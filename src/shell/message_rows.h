#pragma once
// The rows from the MessageRow (19) down to the last: kept before a prompt or a message
// writes on them, and put back afterwards, pixels and characters alike. Nothing that
// writes there reaches higher, and a new line on row 25 stays on row 25.

void KeepMessageRows();
void PutBackMessageRows();
