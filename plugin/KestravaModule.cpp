// The plug-in library libKestrava.so. Its code lives in the KestravaCore
// library, linked in whole so that the plug-in entry points are exported.
