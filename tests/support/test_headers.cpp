// The target that precompiles the Qt headers the tests share needs one source of its own.
