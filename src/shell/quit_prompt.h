#pragma once

// Asks "Quit - Are you sure? [y/n]" and ends the program on "y".
void QuitPrompt();
