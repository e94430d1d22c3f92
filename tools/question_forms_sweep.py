#!/usr/bin/env python3
"""The question forms sweep, run from the repository root as

    python3 tools/question_forms_sweep.py PROBE [PROBE...] [options]

or, the same command line and output, as

    python3 -m tools.question_sweep PROBE [PROBE...] [options]

The sweep is the package tools/question_sweep/ (its cli.py tells the options,
each module the families it writes). Scripts that put tools/ on sys.path
import its helpers from here: everyday_questions, read_all, as_number,
unit_factors, everyday_same.
"""
import sys

from question_sweep.cli import main
from question_sweep.everyday import everyday_questions, everyday_same, unit_factors
from question_sweep.harness import as_number, question_texts, read_all, same_value

__all__ = ["main", "everyday_questions", "everyday_same", "unit_factors", "as_number",
           "question_texts", "read_all", "same_value"]

if __name__ == "__main__":
    sys.exit(main())
