# PLATFORM: the folders of the platform's own backends (engine/platform/<platform>) and the
# libraries they link; the template has none of its own.
set(KESTRUNE_BACKEND_DIRS)
set(KESTRUNE_BACKEND_DEPS)
