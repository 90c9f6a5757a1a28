#!/usr/bin/env python3
"""The critical-path method with networkx, the peer korimo-cli analyse is measured
against (scripts/bootstrap peer installs it).

Reads the network of a work table, the CSV of `korimo-cli analyse --format csv` (work
name, duration, predecessor names), builds a networkx DiGraph and runs a forward and
a backward pass in topological order. Durations count as plain days: networkx knows no
working calendar, so the peer does less than the analysis it is compared with.

    bench/networkx_cpm.py TABLE.csv      (times to stderr, total duration to stdout)
"""

import csv
import sys
import time

import networkx as nx


def main():
    start = time.perf_counter()
    graph = nx.DiGraph()
    predecessors = []
    with open(sys.argv[1], newline="", encoding="utf-8") as table:
        rows = csv.reader(table)
        next(rows)  # the column titles
        for row in rows:
            if len(row) < 3:
                continue  # the closing total duration
            graph.add_node(row[0], duration=int(row[1]))
            predecessors.append((row[0], row[2]))
    for name, text in predecessors:
        for pred in text.replace("，", ",").split(","):
            if pred in graph:  # names no work bears are ignored, as by the analysis
                graph.add_edge(pred, name)
    built = time.perf_counter()

    order = list(nx.topological_sort(graph))
    early_finish = {}
    for work in order:
        early_start = max((early_finish[p] for p in graph.predecessors(work)), default=0)
        early_finish[work] = early_start + graph.nodes[work]["duration"]
    total = max(early_finish.values(), default=0)
    late_start = {}
    for work in reversed(order):
        late_finish = min((late_start[s] for s in graph.successors(work)), default=total)
        late_start[work] = late_finish - graph.nodes[work]["duration"]
    critical = sum(
        1 for w in order if late_start[w] == early_finish[w] - graph.nodes[w]["duration"]
    )
    done = time.perf_counter()

    print(total)
    print(
        f"works={graph.number_of_nodes()} links={graph.number_of_edges()} critical={critical} "
        f"read_and_build={built - start:.3f}s cpm={done - built:.3f}s",
        file=sys.stderr,
    )


if __name__ == "__main__":
    main()
