#pragma once

// The tables the program builds at start-up before the engine exists, in their
// fixed order: the Zobrist keys depend on the generator being seeded first.
void initStartupTables();
