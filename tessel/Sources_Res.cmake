# Sources of the resource layer: names, key table, archives.
