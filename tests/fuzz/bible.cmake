# Fuzz targets of the Bible reader.
