#!/usr/bin/env python3
"""A slow link on loopback: a TCP proxy that delivers every byte a fixed time after it arrived,
in each direction, as a wide-area link between a store and its head office does (--delay-ms=20
gives 40 ms round trip). Bytes keep their order and the link its bandwidth; only latency is
added.

    delay_proxy.py --to PORT [--delay-ms 20] [--port-file FILE]

It listens on a free loopback port, writes the port to FILE once it listens (or prints it), and
forwards every connection to 127.0.0.1:PORT until it is killed (SIGTERM).
"""

import argparse
import asyncio
import signal


async def pump(reader, writer, delay):
    """Copies reader to writer, each chunk delay seconds after it was read, then the end."""
    loop = asyncio.get_running_loop()
    try:
        while True:
            chunk = await reader.read(65536)
            if not chunk:
                break
            # call_at with times that never decrease keeps the chunks in order.
            loop.call_at(loop.time() + delay, writer.write, chunk)
    except (ConnectionError, OSError):
        pass
    loop.call_at(loop.time() + delay, close, writer)


def close(writer):
    try:
        if writer.can_write_eof():
            writer.write_eof()
    except (ConnectionError, OSError, RuntimeError):
        pass
    writer.close()


async def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--to", type=int, required=True, help="the loopback port to forward to")
    parser.add_argument("--delay-ms", type=float, default=20.0, help="the delay each way")
    parser.add_argument("--port-file", help="where to write the port it listens on")
    options = parser.parse_args()
    delay = options.delay_ms / 1000.0

    async def connected(client_reader, client_writer):
        try:
            server_reader, server_writer = await asyncio.open_connection("127.0.0.1", options.to)
        except OSError:
            client_writer.close()  # the far side refuses: so does the link
            return
        try:
            await asyncio.gather(pump(client_reader, server_writer, delay), pump(server_reader, client_writer, delay))
        except asyncio.CancelledError:
            pass  # the proxy is stopping

    server = await asyncio.start_server(connected, "127.0.0.1", 0)
    port = server.sockets[0].getsockname()[1]
    if options.port_file:
        with open(options.port_file, "w", encoding="ascii") as out:
            out.write(f"{port}\n")
    else:
        print(port, flush=True)
    stop = asyncio.get_running_loop().create_future()
    asyncio.get_running_loop().add_signal_handler(signal.SIGTERM, stop.set_result, None)
    async with server:
        await stop


if __name__ == "__main__":
    asyncio.run(main())
