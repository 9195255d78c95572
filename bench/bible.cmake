# Benchmarks of the Bible reader.
