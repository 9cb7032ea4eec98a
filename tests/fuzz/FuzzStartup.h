#pragma once

// The program's start-up, done once per fuzzing process.
bool buildStartupTables();
// The engine, its worker thread and the front end with its options.
bool startFrontEnd();
