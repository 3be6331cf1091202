#!/usr/bin/env python3
"""Prints each benchmark's median beside its floor's, and the ratio, from Google Benchmark JSON."""
import json
import sys

runs = json.load(open(sys.argv[1]))["benchmarks"]
medians = {}
for run in runs:
    # Skipped ones (those that need an X screen, on another) have no time.
    if run.get("aggregate_name", "median") != "median" or run.get("error_occurred"):
        continue
    name = run["run_name"] if "run_name" in run else run["name"]
    medians[name.replace("/real_time", "").replace("/manual_time", "")] = run["real_time"]

print(f"{'benchmark':<28}{'recipes':>9}{'median ms':>12}{'floor ms':>11}{'ratio':>8}")
for name, value in sorted(medians.items()):
    base, _, size = name.partition("/")
    if base.endswith("_Floor"):
        continue
    floor = medians.get(f"{base}_Floor/{size}")
    ratio = f"{value / floor:.2f}" if floor else "-"
    floor_text = f"{floor:.2f}" if floor else "-"
    print(f"{base[3:]:<28}{size:>9}{value:>12.2f}{floor_text:>11}{ratio:>8}")
