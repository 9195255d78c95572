# Tests of this unit group.
