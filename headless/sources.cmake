# The front end without a window system (quorvel-cli, tests, benchmarks).
set(HEADLESS_SOURCES headless/HeadlessFrontEnd.cpp headless/Recorders.cpp)
