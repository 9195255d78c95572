# Benchmarks of the HTML view (need the ui layer).
