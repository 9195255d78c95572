# Sources of the HTML view (added to orrindel_core / orrindel_ui).
