#ifndef VELORIX_BENCH_BENCHAPP_H
#define VELORIX_BENCH_BENCHAPP_H

// Makes the application the benchmarks share, once per process: settings in a
// temporary directory of their own so that no run touches the user's, numbers
// in the C locale, the MM type index, and every question answered "closed".
// The platform is defaultPlatform unless QT_QPA_PLATFORM names one. The
// application stays to the end of the process: its children flush settings
// on deletion, which must not happen after the settings' own statics are gone.
void PrepareBenchApplication(const char* defaultPlatform = "offscreen");

#endif
