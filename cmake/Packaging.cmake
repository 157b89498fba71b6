# The Debian package (being built).
