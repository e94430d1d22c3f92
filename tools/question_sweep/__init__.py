"""The question forms sweep: rewrites the numbers of the pack's documented
questions into number forms and counts how the question reader answers each
form. Run it from the repository root as

    python3 -m tools.question_sweep PROBE [PROBE...] [options]

or, the same, as `python3 tools/question_forms_sweep.py PROBE ...`; cli.py
tells the options. The modules:
- harness.py: the pack's question texts, the probes that read them (in
  parallel), the comparison of values, and the lines each run prints;
- number_forms.py: the first table, each number rewritten into number forms;
- places.py, free_phrasing.py, remarks.py: the forms of the second table,
  what may stand in a value's place, the same in free phrasing with what
  people write around a number, and words that give no value;
  value_table.py judges and prints that table;
- fuzz.py: the third table, a seeded neighbour fuzz;
- open_check.py: the fourth table, a vocabulary no table of the reader was
  written from;
- everyday.py: the everyday corpus (everyday_questions.jsonl);
- changers.py: the meaning changers, a table of their own: a value the
  reader reads today through a word of its tables (neutral, everyday,
  prepositions, qualifiers, spelled units) or one of its forms (a symbol
  before its value, a count over its total, two groups in order, a table
  row by row, two numbers joined by "and", a list with its unit, a choice),
  written with words that change what it means (someone else's, wished,
  past, a year, negated, hedged, bounded, corrected, doubled, compared,
  remarked, another tissue, a change); a reading that still places it, or
  places another value, is counted. changer_words.py writes the seeds of the
  word tables (and the clause, value and seed they are made of),
  changer_forms.py those of the forms, changers.py the changers, the
  drawing of the seeds, the judging and the tables;
- premises.py: premises and subjects, a table of their own: a value
  supposed ("what would it be if he weighed 70 kg"), beside the actual one,
  someone else's ("his wife weighs 60 kg"), a count of people in a
  fraction's place, a sample's times split by what happened, two media and
  a plan in words; the value meant must be read, the other never placed;
- cli.py: the command line.
"""
