# Sources of this unit group (added to orrindel_core / orrindel_ui).
