#pragma once
// The file services.

// Closes every file the editor still has open; part of ending the program.
void CloseAllFiles();
