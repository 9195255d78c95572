# Benchmarks of this unit group.
