# Tests of the HTML view.
