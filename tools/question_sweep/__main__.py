"""`python3 -m tools.question_sweep PROBE [PROBE...] [options]`, from the
repository root: the question forms sweep (cli.py)."""
import sys

from .cli import main

if __name__ == "__main__":
    sys.exit(main())
