// The toy actions of the intents framework's tests, compiled into this test program too.
#include "Platform/Intents/ToyIntents.cpp"
