// The process-wide tables of the core (settings, texts and fonts, profiles,
// sensor, macro libraries and selections, DPI steps, folders) and the one
// function that puts them all back as a new process has them. Tests and
// fuzzers start from it; the program never calls it.
#pragma once

void ResetProcessState();
