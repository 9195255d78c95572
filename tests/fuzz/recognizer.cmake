# Fuzz targets of this unit group.
