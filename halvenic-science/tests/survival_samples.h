// Survival samples shared by the survival capability tests, as the members
// of a JSON request's inputs (no braces), to be joined with the rest.
#pragma once

// The 6-MP sample: 21 subjects, 9 events.
#define SIX_MP                                                                                 \
  R"("times":[6, 6, 6, 7, 10, 13, 16, 22, 23, 6, 9, 10, 11, 17, 19, 20, 25, 32, 32, 34, 35],)" \
  R"("events":[1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0])"
// Eight subjects with a tie at 3 (one event, one censoring).
#define EIGHT R"("times":[2, 3, 3, 5, 8, 9, 12, 15],"events":[1, 0, 1, 1, 0, 1, 1, 0])"
