// Keeps an object library valid while its folder is still empty.
