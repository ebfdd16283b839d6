"""Builds Crashfire's content files (trucks, enemies, levels) from the tables in this package."""
